package tagalong.sdkdouble;

/** The application context the test activity hands out. */
public final class TestContext {}
