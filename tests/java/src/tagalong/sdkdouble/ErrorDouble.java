package tagalong.sdkdouble;

/** The error a video's onError carries; reused like the result. */
public final class ErrorDouble {
  private volatile int code;

  public ErrorDouble(int code) {
    this.code = code;
  }

  public int getErrorCode() {
    Calls.record("getErrorCode");
    return code;
  }

  void reuse() {
    code = -code;
  }
}
