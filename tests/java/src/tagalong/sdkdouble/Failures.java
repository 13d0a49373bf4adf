package tagalong.sdkdouble;

import java.util.HashSet;
import java.util.Set;

/** Calls the test wants to throw, as an SDK in trouble would. */
public final class Failures {
  private static final Set<String> failing = new HashSet<>();

  private Failures() {}

  public static synchronized void fail(String call) {
    failing.add(call);
  }

  public static synchronized void clear() {
    failing.clear();
  }

  public static synchronized void check(String call) {
    if (failing.contains(call)) throw new IllegalStateException("sdk double: " + call + " failed");
  }
}
