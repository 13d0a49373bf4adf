package tagalong.sdkdouble;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import tagalong.engine.GamePlayer;

/** The activity hosting the game in the tests: its UI thread is one daemon thread named "ui". */
public final class TestActivity {
  private static final ExecutorService ui =
      Executors.newSingleThreadExecutor(
          r -> {
            Thread t = new Thread(r, "ui");
            t.setDaemon(true);
            return t;
          });
  private static volatile CountDownLatch held;
  private final TestContext context = new TestContext();

  /** Publishes a new activity as the engine's current one. */
  public static void install() {
    GamePlayer.currentActivity = new TestActivity();
  }

  public static TestActivity current() {
    return (TestActivity) GamePlayer.currentActivity;
  }

  public void runOnUiThread(Runnable action) {
    ui.execute(action);
  }

  public TestContext getApplicationContext() {
    return context;
  }

  /** Returns once everything posted to the UI thread so far has run. */
  public static void drainUi() throws Exception {
    ui.submit(() -> {}).get();
  }

  /** Keeps the UI thread busy until releaseUi, so posted work waits. */
  public static void holdUi() throws Exception {
    CountDownLatch latch = new CountDownLatch(1);
    CountDownLatch started = new CountDownLatch(1);
    held = latch;
    ui.execute(
        () -> {
          started.countDown();
          try {
            latch.await();
          } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
          }
        });
    started.await();
  }

  public static void releaseUi() {
    if (held != null) held.countDown();
  }
}
