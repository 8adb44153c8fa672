#pragma once
// Every built mini-game, registered under the scene name of its catalogue entry. The executable
// and the monkey test both call this, so a game added here is playable and walked by the monkey.
// Call before Tranquo::RegisterScenes(engine).

namespace app {

void RegisterGames();

}  // namespace app
