#pragma once

namespace reten {

class Clock;
class Database;
class Messages;

// What every section editor needs from the application, handed in when the
// editor is created.
struct EditorServices {
    Database &db;
    Messages &messages;
    const Clock &clock;
};

} // namespace reten
