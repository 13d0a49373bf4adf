package tagalong.sdkdouble;

/** Runs an SDK callback on a Java thread of its own, named "sdk", and waits for it to end. */
public final class SdkThread {
  private SdkThread() {}

  public static void run(Runnable callback) throws InterruptedException {
    Thread t = new Thread(callback, "sdk");
    t.start();
    t.join();
  }
}
