#pragma once
#include <array>
#include <string>

#include "engine/math/Color.h"

/// One team of a match. Team 0 is the player's; enemies are 1 to 9.
class TeamData {
 public:
  int teamId = 0;  // also picks the follower layer "team" + id
  std::string name;
  engine::Color teamColor = engine::Color(0, 0, 0, 0);
  int killCount = 0;                    // leaders caught while the match ran
  int childCount = 0;                   // crowd size counting the leader; 0 once the team is out
  int skin = 0;                         // skin id of the team's models
  bool isDeath = false;                 // the team's leader was destroyed
  int rank = 0;                         // rank level shown beside the name
  std::array<int, 3> ability{0, 0, 0};  // start bigger, building damage, income addition

  template <class V>
  void Visit(V& v) {
    v("teamId", teamId);
    v("name", name);
    v("teamColor", teamColor);
    v("killCount", killCount);
    v("childCount", childCount);
    v("skin", skin);
    v("isDeath", isDeath);
    v("rank", rank);
    v("ability", ability);
  }
};
