/*
 * Registers the report-dropping analytics class as an engine component.
 */
#include "game/services/BaseAnalytics.h"

#include "engine/core/TypeRegistry.h"

using QorNative::Analytics::BaseAnalytics;
ENGINE_COMPONENT(BaseAnalytics);
