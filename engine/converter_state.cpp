// The process-wide converter record and reconvert, which runs the last conversion again
// after an option or the mapping changed. Touches the state it is given and the view.
#include "engine/engine.h"

ConverterState converterState;

void reconvert(ConverterState& state, ConverterView& view) {
    if (state.lastEdited == SnesSide) {
        state.snesAddress = ForceConversion;
        convertFromSnes(state, view);
    } else {
        state.pcAddress = ForceConversion;
        convertFromPc(state, view);
    }
}
