package com.zol;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import tagalong.sdkdouble.Calls;
import tagalong.sdkdouble.Failures;
import tagalong.sdkdouble.SdkThread;
import tagalong.sdkdouble.TestContext;

/** Test double: records its calls and fires its listener from an SDK thread when told. */
public final class Interstitial {
  private static final Map<Integer, Interstitial> byPid = new ConcurrentHashMap<>();
  private final int pid;
  private volatile InterstitialListener listener;

  public Interstitial(TestContext context, int pid) {
    Calls.record("Interstitial(" + Calls.which(context) + ", " + pid + ")");
    this.pid = pid;
    byPid.put(pid, this);
  }

  public void setInterstitialListener(InterstitialListener listener) {
    Calls.record("setInterstitialListener");
    this.listener = listener;
  }

  public void fill() {
    Calls.record("fill " + pid);
    Failures.check("interstitial.fill");
  }

  public void show() {
    Calls.record("show " + pid);
    Failures.check("interstitial.show");
  }

  public static void fire(int pid, String callback) throws InterruptedException {
    InterstitialListener l = byPid.get(pid).listener;
    SdkThread.run(
        () -> {
          switch (callback) {
            case "onDismissed": l.onDismissed(); break;
            case "onPresent": l.onPresent(); break;
            case "onClicked": l.onClicked(); break;
            default: throw new IllegalArgumentException(callback);
          }
        });
  }

  public static void fireShowFail(int pid, int code) throws InterruptedException {
    InterstitialListener l = byPid.get(pid).listener;
    SdkThread.run(() -> l.onShowFail(code));
  }
}
