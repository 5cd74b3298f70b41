#pragma once

#include "platform/NetworkFolders.h"

#include <QStringList>

namespace reten {

// Test double: every path lies on `red` (nothing: a local disk); records
// the paths asked about.
class FixedNetworkFolders : public NetworkFolders {
  public:
    explicit FixedNetworkFolders(std::optional<QString> red = std::nullopt)
        : red_(std::move(red)) {}
    std::optional<QString> networkFileSystemOf(const QString &path) const override {
        asked.append(path);
        return red_;
    }
    mutable QStringList asked;

  private:
    std::optional<QString> red_;
};

} // namespace reten
