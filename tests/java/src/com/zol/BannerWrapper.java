package com.zol;

import tagalong.sdkdouble.Calls;
import tagalong.sdkdouble.Failures;
import tagalong.sdkdouble.SdkThread;
import tagalong.sdkdouble.TestActivity;

/** Test double: records its calls and fires its listener from an SDK thread when told. */
public final class BannerWrapper {
  public static volatile BannerWrapper last;
  private volatile BannerListener listener;

  public BannerWrapper(TestActivity activity, int pid, int position) {
    Calls.record("BannerWrapper(" + Calls.which(activity) + ", " + pid + ", " + position + ")");
    last = this;
  }

  public void setBannerListener(BannerListener listener) {
    Calls.record("setBannerListener");
    this.listener = listener;
  }

  public void load() {
    Calls.record("load");
    Failures.check("banner.load");
  }

  public void show() {
    Calls.record("show");
  }

  public void hide() {
    Calls.record("hide");
  }

  public void destroy() {
    Calls.record("destroy");
  }

  public static void fireLoaded() throws InterruptedException {
    SdkThread.run(() -> last.listener.onLoaded());
  }

  public static void fireClick() throws InterruptedException {
    SdkThread.run(() -> last.listener.onClick());
  }

  public static void fireError(String message) throws InterruptedException {
    SdkThread.run(() -> last.listener.onError(message));
  }
}
