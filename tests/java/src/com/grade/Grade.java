package com.grade;

import tagalong.sdkdouble.Calls;
import tagalong.sdkdouble.TestActivity;

/** Test double of the rating prompt. */
public final class Grade {
  private Grade() {}

  public static void setFirstShowTime(int hours) {
    Calls.record("setFirstShowTime(" + hours + ")");
  }

  public static void showRatingDialogUntilPermit(TestActivity activity) {
    Calls.record("showRatingDialogUntilPermit(" + Calls.which(activity) + ")");
  }
}
