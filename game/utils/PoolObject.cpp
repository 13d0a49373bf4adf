/*
 * Registers the marker component that pools attach to their objects.
 */
#include "game/utils/PoolObject.h"

#include "engine/core/TypeRegistry.h"

using QorUtils::PoolObject;
ENGINE_COMPONENT(PoolObject);
