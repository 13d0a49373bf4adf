#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Testers' balance and seed commands for the developer console. Each command is one static
/// method; it returns the line the console shows: the confirmation, or why the command was
/// refused (a refused command changes nothing).
class DebugLogCommand : public engine::Behaviour {
 public:
  /// Registers every command, in the order the console lists them to testers.
  void Awake() override;

  /// Every command word, in registration order.
  static const char* const kCommandNames[15];

  static std::string SetGeneratorData(int maxCount, int a, int b, int c, int d);
  static std::string ResetData();
  static std::string ShowSkinProgress();
  static std::string SetShootEffect(int active);
  static std::string SetBuildingEffect(int active);
  static std::string SetPlayerSpeed(float value);
  static std::string SetEnemySpeed(float value);
  static std::string ResetGame();
  static std::string GetGeneratorSeed();
  static std::string SetGeneratorSeed(int value);
  static std::string SetPlayerTurnSpeed(float speed);
  static std::string SetCarDuration(float value);
  /// "w,s,e,max,min,ratio|…": every stage needs six numbers; one short stage refuses the whole
  /// command, so the ring never runs on a half-written table.
  static std::string SetRingRange(const std::string& param);
  static std::string SetPoliceStayProp(float value, float range, float sensor, float duration, int showRing);
  static std::string SetDamageDestroyChildCDMax(float cd);
};
