#pragma once
// The package vezi40, as the IDE installs it.

// Called by the IDE once it has loaded the package: builds the expert and hands it to the IDE.
// A failure of the expert's construction reaches the IDE, and no expert is registered.
extern "C" void Register();
