// Teams must be told apart at a glance: the colours a team can wear differ by at least 15 in
// CIEDE2000, and the player's default colour and the police colour by at least 20 from every
// other colour of the list (the pedestrians' grey included).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/core/ConfigManager.h"

namespace {

// A colour in CIELAB: L is lightness from 0 to 100, a runs from green to red and b from blue to
// yellow.
struct Lab {
  double L, a, b;
};

// Converts "#RRGGBB" to CIELAB by way of linear RGB and XYZ. The channels are read at offsets 1, 3
// and 5, so one leading character is expected. Each XYZ row is divided by its own sum, the white
// point: pure white gives x = y = z = 1 and so L = 100, a = b = 0.
Lab ToLab(const std::string& hex) {
  auto channel = [&](int at) {
    const double c = std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0;
    // Undoes the sRGB curve, because the matrix below works only on linear light.
    return c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
  };
  const double r = channel(1), g = channel(3), b = channel(5);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // Near black the cube root is replaced by a straight line. Black gives 16/116, which makes L
  // exactly 0.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Deg(double rad) { return rad * 180.0 / M_PI; }
double Rad(double deg) { return deg * M_PI / 180.0; }

// Perceived difference of two colours, 0 for equal ones. Lightness, chroma and hue differences are
// each scaled by how sensitive the eye is in that region, then combined.
double CIEDE2000(const Lab& p, const Lab& q) {
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = (c1 + c2) / 2.0;
  // Stretches the a axis for dull colours: g is 0.5 for pure greys and nears 0 as chroma grows.
  const double g = 0.5 * (1.0 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
  const double a1 = (1.0 + g) * p.a, a2 = (1.0 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  // Angle in [0, 360). A pure grey has no hue and gets 0.
  auto hue = [](double b, double a) {
    return a == 0.0 && b == 0.0 ? 0.0 : std::fmod(Deg(std::atan2(b, a)) + 360.0, 360.0);
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dh = 0.0;
  // Takes the short way round the circle: from 350 to 10 the difference is -340, which becomes 20.
  // If either colour is grey, hue adds nothing.
  if (c1p * c2p != 0.0) dh = h2 - h1 > 180.0 ? h2 - h1 - 360.0 : h2 - h1 < -180.0 ? h2 - h1 + 360.0 : h2 - h1;
  const double dL = q.L - p.L, dC = c2p - c1p, dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2.0));
  const double lMean = (p.L + q.L) / 2.0, cpMean = (c1p + c2p) / 2.0;
  double hMean = h1 + h2;
  // The mean also follows the short arc: 350 and 10 give 0, not 180. With a grey the plain sum
  // stays, which is the other colour's hue.
  if (c1p * c2p != 0.0)
    hMean = std::fabs(h1 - h2) <= 180.0 ? (h1 + h2) / 2.0
            : h1 + h2 < 360.0           ? (h1 + h2 + 360.0) / 2.0
                                        : (h1 + h2 - 360.0) / 2.0;
  const double t = 1.0 - 0.17 * std::cos(Rad(hMean - 30.0)) + 0.24 * std::cos(Rad(2.0 * hMean)) +
                   0.32 * std::cos(Rad(3.0 * hMean + 6.0)) - 0.20 * std::cos(Rad(4.0 * hMean - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2));
  const double rc = 2.0 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
  const double sl = 1.0 + 0.015 * std::pow(lMean - 50.0, 2) / std::sqrt(20.0 + std::pow(lMean - 50.0, 2));
  const double sc = 1.0 + 0.045 * cpMean, sh = 1.0 + 0.015 * cpMean * t;
  // Links chroma and hue differences. It matters mainly for blues, as dTheta peaks at hue 275.
  const double rt = -std::sin(Rad(2.0 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// Published CIEDE2000 test pairs (Sharma, Wu and Dalal): the formula above must reproduce them.
TEST(TeamColours, TheColourDifferenceMatchesThePublishedPairs) {
  struct Pair {
    Lab p, q;
    double expected;
  };
  // The second pair compares hue 0 with one above 300, so it covers the wrap-around.
  const Pair pairs[] = {{{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
                        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
                        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082}};
  for (const Pair& c : pairs) EXPECT_NEAR(CIEDE2000(c.p, c.q), c.expected, 1e-4);
}

TEST(TeamColours, EveryTeamColourStandsApartAndThePlayersAndPoliceMore) {
  std::ifstream f(TAGALONG_SOURCE_DIR "/assets/config/GameTemplateData.json");
  const engine::Json data = engine::Json::parse(f);
  std::vector<Lab> colours;
  for (const auto& c : data.at("skinColors")) colours.push_back(ToLab(c.get<std::string>()));
  const int police = data.at("policeSkinId").get<int>();
  const int player = ConfigManager::GetSkin(0);  // the skin a new player starts with
  ASSERT_GE(colours.size(), 21u);
  // Skin 0 is the pedestrians' grey, so the player must not start with it.
  ASSERT_GE(player, 1);

  double teamMin = 1e9, specialMin = 1e9;
  std::string teamPair, specialPair;
  const int n = static_cast<int>(colours.size());
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double d = CIEDE2000(colours[i], colours[j]);
      const std::string pair = std::to_string(i) + " and " + std::to_string(j);
      // A pair with the player's or the police colour counts here whatever the other is, grey
      // included.
      if ((i == police || j == police || i == player || j == player) && d < specialMin) {
        specialMin = d;
        specialPair = pair;
      }
      // Skin 0 is the pedestrians' grey and the police colour no team wears.
      if (i != 0 && i != police && j != police && d < teamMin) {
        teamMin = d;
        teamPair = pair;
      }
    }
  EXPECT_GE(teamMin, 15.0) << "closest team colours: skins " << teamPair << ", difference " << teamMin;
  EXPECT_GE(specialMin, 20.0) << "closest to the player's or the police colour: skins " << specialPair
                              << ", difference " << specialMin;
}

}  // namespace
