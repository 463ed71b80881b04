// The module as one piece: the order in which its units start and stop, written once for every
// platform. The per-platform glue (DllMain, or a shared object's constructor and destructor) only
// passes the loader's notifications on.
//
// Every piece of state the module keeps, by unit and variable, with its value at load and what the
// shut-down does with it (tests/check_module_state.sh holds this list against the library):
//
//   unit      variables                                  at load                   at unload
//   PluginAPI FileText, PathText (file_text, path_text)  empty                     released, FileText first
//   PluginAPI DataPtr                                    null                      kept: the host's value
//   pfunc     scratch lists (dar_storage, idar_storage,  empty, no block           released
//             varr_storage)
//   rodived   RandomState                                0                         -
//   numtext   weight_table, remembered_powers            not made (caches)         -
//   err       RecordedControlWord                        the loading thread's word recorded again
//   err       reserve_object, reserve_storage            not made                  -
//   err       pending_io_result                          0, in every thread        -
//   runtime   hooks                                      installed by err          removed by err
//   platform  (Win32) jump_buffer, handler_armed,        disarmed                  disarmed
//             in_step, stepping_thread, ending,
//             caught_record
//   platform  (Win32) RtlRaise's cached address          looked up at first raise  -
//
// Nothing else is written after load. A reload (unload, then load again) maps a fresh image, so every
// row starts again from its value at load: the start-up below writes only RecordedControlWord and
// the hooks, and the shut-down releases the texts and lists and empties the hooks.
#pragma once

namespace module {

// The loader's notifications. Each first records the calling thread's control word. Start-up and
// shut-down run under the top-level handler and return false when an exception reached it (it was
// shown and the module halted): on Windows that fails the notification, and so the load.
bool ProcessAttach();
bool ProcessDetach();
void ThreadAttachOrDetach();

}  // namespace module
