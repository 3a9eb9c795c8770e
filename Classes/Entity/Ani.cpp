/*
 * Builds one animation record by copying its members out of a JSON element, which may be purged
 * afterwards.
 */
#include "Entity/Ani.h"

#include "Entity/JsonField.h"

Ani::Ani(const rapidjson::Value& value)
    : ID(JsonField::getInt(value, "ID")), filePath(JsonField::getString(value, "FilePath", "Ani")),
      fileName(JsonField::getString(value, "FileName", "Ani")),
      aniName(JsonField::getString(value, "AniName", "Ani"))
{
}

Ani::~Ani() = default;
