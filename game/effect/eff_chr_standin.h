// Stand-ins for what the character models call of the effects until those
// are built: the lightning flash.
#pragma once

struct G3DLIGHT;

// True while a lightning flash lasts.
int EffThunderIsLightning();
// Fills a light with the lightning light.
void EffThunderSetLight(G3DLIGHT* light);

namespace EffChrStandin {

struct State {
    int lightning = 0;
};
State& Get();

}  // namespace EffChrStandin
