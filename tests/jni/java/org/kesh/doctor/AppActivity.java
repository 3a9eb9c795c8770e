package org.kesh.doctor;

import java.util.ArrayList;
import java.util.List;

// A stand-in for the host activity: a few of the host methods, each noting its call, and helpers the
// tests drive. Methods the game calls but that are absent here are the "device that lacks them".
public class AppActivity {
    // "/sdcard/Pictures/Zähne-Übung-🦷.png": a path with accents and a character outside the basic plane.
    public static final String PICTURE = "/sdcard/Pictures/Z\u00e4hne-\u00dcbung-\uD83E\uDDB7.png";

    private static final List<String> calls = new ArrayList<>();
    private static String capturePath = PICTURE;
    private static String lastMailPath = null;

    public static native void finishWatchView();

    private static synchronized void note(String call) {
        calls.add(call);
    }

    public static void showBannerAD() { note("showBannerAD"); }
    public static void hideBannerAD() { note("hideBannerAD"); }
    public static void More() { note("More"); }
    public static void ExitAD() { note("ExitAD"); }
    public static void hideNativeAd() { note("hideNativeAd"); }
    public static void playRewardVideo() { note("playRewardVideo"); }

    public static void sendEmail(String path) {
        lastMailPath = path;
        note("sendEmail " + path.length());
    }

    public static void flushCameraEnviroment(String path) { note("flushCameraEnviroment " + path); }

    public static String getCaptureImgPath() { return capturePath; }

    public static boolean isNativeLoaded() { return true; }
    public static boolean canPlayVideo() { return true; }

    // Right name, wrong signature: the game asks for "()Z", so to the game this method is missing.
    public static int isDevAdSwitch() { return 1; }

    public static void showNativeAdWithRect(int x, int y, int w, int h, int extra) {
        note("showNativeAdWithRect " + x + "," + y + "," + w + "," + h + "," + extra);
    }

    public static void showOptAD(int x, int y, int w, int h) {
        note("showOptAD " + x + "," + y + "," + w + "," + h);
    }

    // Test helpers.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void setCapturePath(String path) { capturePath = path; }
    public static void clearCapturePath() { capturePath = null; }

    public static boolean lastMailWasPicture() { return PICTURE.equals(lastMailPath); }

    public static void throwNow() { throw new IllegalStateException("host failure"); }

    // The host reports a watched video from a thread of its own, as the platform's UI thread would.
    public static void finishFromHostThread() throws InterruptedException {
        Thread host = new Thread(AppActivity::finishWatchView, "host-ui");
        host.start();
        host.join();
    }
}
