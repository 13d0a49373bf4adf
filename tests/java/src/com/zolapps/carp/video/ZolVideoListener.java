package com.zolapps.carp.video;

import tagalong.sdkdouble.AdResultDouble;
import tagalong.sdkdouble.ErrorDouble;

public interface ZolVideoListener {
  void onStart();

  void onPlayable();

  void onClick();

  void onClose();

  void onCompleted();

  void onEnd(AdResultDouble adResult);

  void onError(ErrorDouble error);
}
