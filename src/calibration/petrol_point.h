#pragma once

// One petrol point of the model: the means of a petrol phase at idle.
namespace calibration {

struct PetrolPoint {
  double Map = 0;  // mbar, with its fraction
  double PetrolTime = 0;
  double Battery = 0;
  double Rpm = 0;
};

}  // namespace calibration
