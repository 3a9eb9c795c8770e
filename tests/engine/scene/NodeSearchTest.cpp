#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/Node.h"
#include "scene/NodeSearch.h"
#include "support/HeadlessTest.h"

using engine::Node;

namespace {

class NodeSearchTest : public testsupport::HeadlessTest {
protected:
    // A named child of `parent`, tagged so that twins can be told apart.
    Node* add(Node* parent, const std::string& name, int z = 0, int tag = 0)
    {
        Node* node = Node::create();
        node->setName(name);
        node->setTag(tag);
        parent->addChild(node, z);
        return node;
    }
};

std::vector<std::string> described(const std::vector<Node*>& nodes)
{
    std::vector<std::string> out;
    for (Node* node : nodes) out.push_back(node->getName() + "#" + std::to_string(node->getTag()));
    return out;
}

// Drawing order here: back (z -1), root, panel and its button, the hidden layer (skipped with its
// children), label, the second button, then front (z 5).
TEST_F(NodeSearchTest, NamedVisibleNodesComeFrontMostFirstEachNameOnce)
{
    Node* root = add(scene(), "root");
    add(root, "back", -1);
    Node* panel = add(root, "panel");
    add(panel, "button", 0, 1);
    add(panel, "");
    Node* hidden = add(root, "hidden");
    hidden->setVisible(false);
    add(hidden, "button", 0, 2);
    add(hidden, "only_hidden");
    add(root, "label");
    add(root, "front", 5);
    add(root, "button", 0, 3);

    EXPECT_EQ(described(engine::listVisibleNamedNodes(root)),
              (std::vector<std::string>{"front#0", "button#3", "label#0", "panel#0", "root#0", "back#0"}));
    EXPECT_EQ(engine::findFrontMostNodeByName(root, "button")->getTag(), 3)
        << "the list and tap-node agree on which twin is meant";
    EXPECT_EQ(engine::findFrontMostNodeByName(root, "only_hidden")->getName(), "only_hidden")
        << "a hidden node is still found by name when nothing visible has it";
    EXPECT_TRUE(engine::listVisibleNamedNodes(nullptr).empty());
    root->setVisible(false);
    EXPECT_TRUE(engine::listVisibleNamedNodes(root).empty());
}

} // namespace
