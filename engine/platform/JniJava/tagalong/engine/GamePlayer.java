package tagalong.engine;

/** The engine's player on Android: the activity that hosts the game, for SDK calls that need it. */
public final class GamePlayer {
  private GamePlayer() {}

  public static volatile Object currentActivity;
}
