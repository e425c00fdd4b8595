#include "pictures/picture_resources.h"

#include <vector>

#include "pictures/embedded_pictures.h"
#include "platform/sim/machine.h"

void AddEmbeddedPictures(sim::Machine& machine) {
    for (std::size_t i = 0; i < EmbeddedPictureCount(); ++i) {
        const EmbeddedPicture& picture = EmbeddedPictures()[i];
        machine.AddResource(picture.Name,
                            std::vector<std::uint8_t>(picture.Data, picture.Data + picture.Size));
    }
}
