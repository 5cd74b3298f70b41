#pragma once

namespace reten {

class Clock;
class Database;
class Messages;
class RegionalSettings;

// What every section editor needs from the application, handed in when the
// editor is created.
struct EditorServices {
    Database &db;
    Messages &messages;
    const Clock &clock;
    // The system's number settings; none (tests) means the Argentine ones.
    const RegionalSettings *regional = nullptr;
};

} // namespace reten
