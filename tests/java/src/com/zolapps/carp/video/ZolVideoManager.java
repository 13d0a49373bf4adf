package com.zolapps.carp.video;

import tagalong.sdkdouble.Calls;
import tagalong.sdkdouble.TestContext;
import tagalong.sdkdouble.VideoDouble;

/** Test double: hands out one video object per placement. */
public final class ZolVideoManager {
  public static volatile VideoDouble last;

  private ZolVideoManager() {}

  public static VideoDouble getVideo(TestContext context, int pid) {
    Calls.record("getVideo(" + Calls.which(context) + ", " + pid + ")");
    last = new VideoDouble();
    return last;
  }
}
