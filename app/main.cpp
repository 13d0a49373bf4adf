#include "engine/core/Core.h"

int main() {
  engine::Engine engine;
  return 0;
}
