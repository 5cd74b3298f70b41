#pragma once

#include <QString>

namespace reten {

class Database;

// Fills a database with `count` synthetic agents (at most 100000: the agent
// number has five digits and a check digit) and their child rows, for
// measuring the browser with many agents. Numbers start at `firstNumber`
// (five-digit part); every agent gets valid check digits. About one agent in
// eight lacks some section. Deterministic for a given `seed`. One
// transaction: all or nothing. Returns the number of agents written.
int generateAgents(Database &db, int count, int firstNumber = 0, unsigned seed = 1);

} // namespace reten
