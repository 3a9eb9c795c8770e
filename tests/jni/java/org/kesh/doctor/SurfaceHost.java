package org.kesh.doctor;

import java.util.ArrayList;
import java.util.List;

// A host for the phone library on a desktop VM: it loads the library as an app does, plays the GL
// surface view's part (its GL thread is the calling thread; the surface is a headless EGL one the test
// program makes) and the UI thread's (input from a thread of its own).
public final class SurfaceHost {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_VOLUME_UP = 24;

    private static final List<String> hostCalls = new ArrayList<>();
    private static int width;
    private static int height;

    private SurfaceHost() {}

    // The test program's EGL surface: a new context current on this thread, or gone.
    private static native boolean createSurface(int width, int height);
    private static native void destroySurface();
    // Shows the frame: waits for it to be drawn, as a phone's swap waits for the display.
    private static native void swapBuffers();

    private static final long FRAME_NANOS = 16_666_667L;
    private static long nextFrame;

    // One frame as the surface view's GL thread runs it: draw, swap, wait for the display's next tick.
    private static void frame() {
        GameRenderer.nativeRender();
        swapBuffers();
        final long now = System.nanoTime();
        if (nextFrame > now) {
            try {
                Thread.sleep((nextFrame - now) / 1_000_000L, (int) ((nextFrame - now) % 1_000_000L));
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        nextFrame = Math.max(now, nextFrame) + FRAME_NANOS;
    }

    public static boolean start(String library, int surfaceWidth, int surfaceHeight, String assets,
                                String writable) {
        System.load(library);
        width = surfaceWidth;
        height = surfaceHeight;
        if (!createSurface(width, height)) return false;
        // The first surface: the renderer's created and changed calls.
        GameRenderer.nativeOnSurfaceCreated();
        return GameRenderer.nativeInit(width, height, assets, writable);
    }

    // Draws frames until the game has called the host method `call` (since the last look), at most
    // for `seconds` of wall-clock time.
    public static boolean drawUntil(String call, double seconds) {
        final long end = System.nanoTime() + (long) (seconds * 1e9);
        do {
            frame();
            if (takeHostCall(call)) return true;
        } while (System.nanoTime() < end);
        return false;
    }

    public static void drawFor(double seconds) {
        final long end = System.nanoTime() + (long) (seconds * 1e9);
        do {
            frame();
        } while (System.nanoTime() < end);
    }

    // The host calls seen and not yet waited for, for failure messages.
    public static String pendingHostCalls() {
        takeHostCall("");
        return String.join(", ", hostCalls);
    }

    private static boolean takeHostCall(String call) {
        for (String line : AppActivity.takeCalls().split("\n")) {
            if (!line.isEmpty()) hostCalls.add(line);
        }
        return hostCalls.remove(call);
    }

    // A finger down and up on the UI thread; the GL thread draws a frame in between, as on a phone.
    public static void tapFromUiThread(int finger, float x, float y) throws InterruptedException {
        onUiThread(() -> GameRenderer.nativeTouchesBegin(finger, x, y));
        frame();
        onUiThread(() -> GameRenderer.nativeTouchesMove(new int[] {finger}, new float[] {x}, new float[] {y}));
        frame();
        onUiThread(() -> GameRenderer.nativeTouchesEnd(finger, x, y));
        frame();
    }

    // Whether the game took the key, down and up.
    public static boolean key(int keyCode) {
        final boolean down = GameRenderer.nativeKeyEvent(keyCode, true);
        final boolean up = GameRenderer.nativeKeyEvent(keyCode, false);
        return down && up;
    }

    // The activity goes to the background: the renderer hears of it on the GL thread, then the surface
    // view lets its context go (telling the library first when `release`).
    public static void pause(boolean release) {
        GameRenderer.nativeOnPause();
        if (release) GameRenderer.nativeReleaseGLContext();
        destroySurface();
    }

    // Back in the foreground with a new context, as the surface view brings it.
    public static boolean resume() {
        if (!createSurface(width, height)) return false;
        GameRenderer.nativeOnSurfaceCreated();
        GameRenderer.nativeOnSurfaceChanged(width, height);
        GameRenderer.nativeOnResume();
        frame();
        return true;
    }

    public static void stop() {
        GameRenderer.nativeOnDestroy();
        destroySurface();
    }

    private static void onUiThread(Runnable work) throws InterruptedException {
        Thread ui = new Thread(work, "host-ui");
        ui.start();
        ui.join();
    }
}
