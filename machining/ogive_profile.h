// The finished part's radius at a distance from the tip: a tangent ogive of
// diameter ogdiam and length oglength, and the uncut stock beyond it.
#pragma once

// d is the distance from the tip (a negative zero counts as 0).
float ogive_radius(float d);
