package tagalong.sdkdouble;

import com.zolapps.carp.video.ZolVideoListener;

/** The video object the video manager double gives out. */
public final class VideoDouble {
  private static volatile boolean playable;
  private volatile ZolVideoListener listener;

  public static void setPlayable(boolean value) {
    playable = value;
  }

  public void setListener(ZolVideoListener listener) {
    Calls.record("setListener");
    this.listener = listener;
  }

  public void load() {
    Calls.record("load");
    Failures.check("video.load");
  }

  public void playCarp() {
    Calls.record("playCarp");
    Failures.check("video.playCarp");
  }

  public boolean isCarpPlayable() {
    Calls.record("isCarpPlayable");
    return playable;
  }

  /** Fires a callback by name from an SDK thread. */
  public void fire(String callback) throws InterruptedException {
    SdkThread.run(
        () -> {
          switch (callback) {
            case "onStart": listener.onStart(); break;
            case "onPlayable": listener.onPlayable(); break;
            case "onClick": listener.onClick(); break;
            case "onClose": listener.onClose(); break;
            case "onCompleted": listener.onCompleted(); break;
            default: throw new IllegalArgumentException(callback);
          }
        });
  }

  public void fireEnd(boolean successfulView, boolean callToActionClicked) throws InterruptedException {
    AdResultDouble result = new AdResultDouble(successfulView, callToActionClicked);
    SdkThread.run(
        () -> {
          listener.onEnd(result);
          result.reuse();
        });
  }

  public void fireError(int code) throws InterruptedException {
    ErrorDouble error = new ErrorDouble(code);
    SdkThread.run(
        () -> {
          listener.onError(error);
          error.reuse();
        });
  }
}
