#pragma once
// The island city as plain data: street lines, crossings, building lots, car markers, walls.
// Everything is decided here, deterministically from the config; CityScene turns it into scene objects.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace citygen {

/// Layout tunables. Distances are metres on the ground plane (x east, z north), angles degrees.
struct CityConfig {
  uint64_t seed = 0x7a6a10f6;
  int linesPerSide = 3;             // street lines on each side of the centre line, per axis
  float lineSpacingMetres = 46.0f;  // between neighbouring parallel streets
  float lineJitterMetres = 4.0f;    // each street moves up to this far from the regular grid
  float avenueWidthMinMetres = 14.0f;
  float avenueWidthMaxMetres = 16.0f;
  float streetWidthMinMetres = 10.0f;
  float streetWidthMaxMetres = 12.0f;
  int shortenedStreets = 4;             // inner side streets that stop at a T instead of running across
  float neighbourRayMetres = 100.0f;    // reach of the road-graph rays; every street segment must fit
  float crossingHeightMetres = 2.0f;    // trigger box height (bounds only)
  int noLeaderStarts = 3;               // crossings (the centre first) where no leader starts
  float sidewalkMetres = 2.5f;          // between a road's edge and the buildings
  float lotGapMetres = 3.0f;            // between neighbouring buildings of a block
  float lotSplitMetres = 22.0f;         // a block side longer than this holds two buildings
  float lotMergeChance = 0.4f;          // two lots of a block become one larger building
  float footprintShrinkMax = 0.12f;     // a building leaves up to this fraction of its lot open, per side
  float outerHouseDepthMetres = 16.0f;  // houses between the rim road and the coast
  std::array<float, 6> buildingHeightMetres{0.0f, 6.0f, 10.0f, 16.0f, 24.0f, 34.0f};  // by level
  float heightJitter = 0.15f;                                                         // +- fraction of the level height
  float levelJitterChance = 0.25f;          // a building one level off its ring
  float carMarkerMinSegmentMetres = 30.0f;  // shorter street segments get no car marker
  // The coast is an octagon; its distances run from the centre to the middle of a side.
  float coastMetres = 190.0f;  // where the grass ends and the beach begins
  float shoreMetres = 3.0f;    // beyond the coast, the waterline: a solid barrier keeps walkers in
  float shoreThicknessMetres = 2.0f;
  float coastEndDepthMetres = 4.0f;   // the dead end of a road to the sea, from the coast outward
  float seaInsideCoastMetres = 1.0f;  // the sea trigger starts this far inland, ahead of the dead ends
  float seaWidthMetres = 30.0f;       // from the coast out to the city's edge walls
  float wallThicknessMetres = 4.0f;
  float wallHeightMetres = 3.0f;
  engine::Vector3 ringMapSizeMetres{400.0f, 0.0f, 400.0f};
  engine::Vector3 ringMinSizeMetres{20.0f, 0.0f, 20.0f};
};

/// A straight street along z (vertical, constant x) or along x (constant z).
struct StreetLine {
  bool alongZ = true;
  int index = 0;             // -linesPerSide .. linesPerSide
  float coordMetres = 0.0f;  // x of a street along z, z of a street along x
  float widthMetres = 10.0f;
  bool avenue = false;
  int spanFirst = 0;  // first and last crossing street index it reaches
  int spanLast = 0;
};

struct Crossing {
  int k = 0, m = 0;  // index of its street along z and of its street along x; a coast end lies one past the rim
  engine::Vector3 position;
  engine::Vector3 boxSizeMetres;
  bool edgePoint = false;
  bool allowPlayerGenerate = true;
  bool allowNpcGenerate = true;
  bool coastEnd = false;                          // the dead end of a road that runs on past the rim into the sea
  std::array<int, 4> neighbours{-1, -1, -1, -1};  // crossing index per direction +z, +x, -z, -x
};

struct Building {
  std::string name;  // level digit first: "3_Office_12"
  int level = 1;
  engine::Vector3 position;    // footprint centre on the ground
  engine::Vector3 sizeMetres;  // footprint x, height, footprint z
};

struct CarMarker {
  engine::Vector3 position;
  float yawDegrees = 0.0f;  // forward along the street
};

/// A box on the ground: shore barriers, sea bands and edge walls.
struct GroundBox {
  engine::Vector3 position;
  engine::Vector3 sizeMetres;
  float yawDegrees = 0.0f;
};

struct CityLayout {
  std::vector<StreetLine> lines;
  std::vector<Crossing> crossings;  // in child order
  std::vector<Building> buildings;  // in child order: a building's number is its index
  std::vector<CarMarker> carMarkers;
  std::vector<GroundBox> shores;  // solid: walkers stop at the waterline, cars drive through
  std::vector<GroundBox> seas;    // triggers: a car driving in fades away
  std::vector<GroundBox> walls;   // triggers at the city's edge: a car reaching one is removed
  float groundSizeMetres = 0.0f;  // square walkable ground, x and z
};

/// The city for `config`; the same config always gives the same city.
CityLayout GenerateCity(const CityConfig& config);

}  // namespace citygen
