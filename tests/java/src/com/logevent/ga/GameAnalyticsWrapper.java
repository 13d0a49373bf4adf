package com.logevent.ga;

import tagalong.sdkdouble.Calls;
import tagalong.sdkdouble.Failures;

/** Test double of the analytics class. */
public final class GameAnalyticsWrapper {
  private GameAnalyticsWrapper() {}

  public static void customerEvent(String key) {
    Calls.record("customerEvent(" + key + ")");
    Failures.check("analytics.customerEvent");
  }

  public static void customerEvent(String key, String value) {
    Calls.record("customerEvent(" + key + ", " + value + ")");
  }

  public static void highestLevel(int level) {
    Calls.record("highestLevel(" + level + ")");
  }

  public static void levelStart(int level) {
    Calls.record("levelStart(" + level + ")");
  }

  public static void highestScore(float score) {
    Calls.record("highestScore(" + score + ")");
  }

  public static void levelFail(int level, float score) {
    Calls.record("levelFail(" + level + ", " + score + ")");
  }

  public static void levelComplete(int level, float score) {
    Calls.record("levelComplete(" + level + ", " + score + ")");
  }
}
