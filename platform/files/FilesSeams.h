#pragma once

// Hooks into the files room, for tests (and the in-process probes in bench/) only.

#include <cstdint>
#include <string>

namespace mawarin::seams {

// Unguessable names: once seeded, a repeatable sequence, so that a test can know them in advance.
void SeedUnguessableNames(std::uint64_t seed);

// The resources folder: once set, ResourcesFolder() answers the path until UseRealResourcesFolder.
void SetResourcesFolder(const std::string& path);
void UseRealResourcesFolder();

// Files behave as on a filesystem that keeps no user extended attributes.
void SetExtendedAttributesUnsupported(bool unsupported);

}  // namespace mawarin::seams
