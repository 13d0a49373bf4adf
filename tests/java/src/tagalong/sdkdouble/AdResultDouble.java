package tagalong.sdkdouble;

/** The result a video's onEnd carries; the SDK reuses it, so it changes once onEnd returns. */
public final class AdResultDouble {
  private volatile boolean successfulView, callToActionClicked;

  public AdResultDouble(boolean successfulView, boolean callToActionClicked) {
    this.successfulView = successfulView;
    this.callToActionClicked = callToActionClicked;
  }

  public boolean isSuccessfulView() {
    Calls.record("isSuccessfulView");
    return successfulView;
  }

  public boolean isCallToActionClicked() {
    Calls.record("isCallToActionClicked");
    return callToActionClicked;
  }

  void reuse() {
    successfulView = !successfulView;
    callToActionClicked = !callToActionClicked;
  }
}
