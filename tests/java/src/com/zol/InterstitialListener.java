package com.zol;

public interface InterstitialListener {
  void onDismissed();

  void onPresent();

  void onClicked();

  void onShowFail(int errorCode);
}
