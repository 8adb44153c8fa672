#pragma once
// The art toolkit's page of the engine showcase: an "Art" button at the top right switches the
// showcase to painted icons, a banknote, a strip of materials, matcap spheres and a row of
// built meshes (rounded box, torus, lathed vase, extruded star, tube), and back. The art is
// painted and the meshes built the first time the page opens.

namespace engine {
class Scene;
}

namespace app {

void AddArtPage(engine::Scene& scene);

}  // namespace app
