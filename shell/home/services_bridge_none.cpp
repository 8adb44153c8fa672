// Built when the services are not part of the game frame.
#include "shell/home/home_ads.h"

namespace Tranquo {

IHomeAds* ServiceFacadeAds() { return nullptr; }
void InstallServiceHooks() {}

}  // namespace Tranquo
