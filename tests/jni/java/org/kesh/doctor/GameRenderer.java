package org.kesh.doctor;

// The native methods of the app's GL surface renderer, as the native library exports them. On a phone
// this class is the GL surface view's renderer; here the test host calls them in the same order.
public final class GameRenderer {
    private GameRenderer() {}

    public static native boolean nativeInit(int width, int height, String assetsDir, String writableDir);
    public static native void nativeOnSurfaceCreated();
    public static native void nativeOnSurfaceChanged(int width, int height);
    public static native void nativeReleaseGLContext();
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKeyEvent(int keyCode, boolean pressed);
    public static native void nativeAccelerometer(float x, float y, float z, long timestampNanos);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeOnDestroy();
}
