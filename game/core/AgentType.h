#pragma once

/// What an agent is to the crowd rules: a leader, a crowd member with a leader, or one without.
enum class AgentType { Leader = 0, Follow = 1, Wondering = 2 };
