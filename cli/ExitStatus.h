#pragma once

namespace orbel::cli {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;  // an error or a refusal stopped the work
constexpr int kExitUsage = 2;
constexpr int kExitNotConfirmed = 3;  // nothing written

}  // namespace orbel::cli
