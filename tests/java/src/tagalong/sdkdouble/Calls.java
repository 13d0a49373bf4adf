package tagalong.sdkdouble;

import java.util.ArrayList;
import java.util.List;

/** Every call the SDK doubles receive, in order, each with the name of the thread it came on. */
public final class Calls {
  private static final List<String> calls = new ArrayList<>();

  private Calls() {}

  public static synchronized void record(String call) {
    calls.add(Thread.currentThread().getName() + ": " + call);
  }

  /** The calls since the last take, one per line. */
  public static synchronized String take() {
    String all = String.join("\n", calls);
    calls.clear();
    return all;
  }

  /** How an activity or context argument relates to the current activity. */
  public static String which(Object o) {
    if (o == null) return "null";
    if (o == TestActivity.current()) return "current activity";
    if (o == TestActivity.current().getApplicationContext()) return "application context";
    return "another object";
  }
}
