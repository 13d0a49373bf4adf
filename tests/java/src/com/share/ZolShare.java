package com.share;

import tagalong.sdkdouble.Calls;
import tagalong.sdkdouble.TestActivity;

/** Test double of the share module. */
public final class ZolShare {
  private ZolShare() {}

  public static void shareScreenShot(TestActivity activity, String path) {
    Calls.record("shareScreenShot(" + Calls.which(activity) + ", " + path + ")");
  }
}
