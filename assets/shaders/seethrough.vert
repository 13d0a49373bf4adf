// A building seen through shares the lit geometry; only its fragments differ.
#include "lit.vert"
