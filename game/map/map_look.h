// The player's look-at search over map things (furniture, lamps): the
// nearest candidate within the look kind's distance of the player's head
// and in sight is chosen and handed to the look work. Game thread only.
#pragma once

struct MAP_LOOK {
    // Starts a search of look kind `kind` with a best distance of `start`.
    MAP_LOOK(int kind, float start);
    // Takes the candidate when it lies within the distance, strictly
    // nearer than the best so far and in sight of the head.
    void Offer(void* target, const float* pos);
    // Hands the result to the look work: 0 without a target or while the
    // look timer disagrees, else 1 with the target's position and distance.
    int Finish();

    int kind;
    int room;
    float head[4] = {0, 0, 0, 1};  // the origin without a model
    float range;
    void* best = nullptr;
    float bestDist;
    float bestPos[4] = {};
};
