"""Propagation: the states of element sets at times, as arrays."""

import numpy as np


class Propagation:
    """States of element sets at times, as the library computed them.

    sets       the ElementSets propagated (an ElementSet for of_set())
    times      UTC instants, datetime64 (1-D for propagate(times), one for
               at()); None for propagate(minutes=...)
    minutes    minutes since each set's epoch (propagate(minutes=...)), else None
    position   m, shape (sets, times, 3) (at(): (sets, 3); of_set(): no set axis)
    velocity   m/s, same shape as position
    elements   osculating elements a (m), e, i, argp, raan, m (rad), (..., 6)
    status     int32 point statuses of the library, (sets, times); text in
               orv_tle.STATUS_TEXT. Points with status 1 to 4 have no state
               of their own (see the library's header).
    frame      "teme": the model's true-equator, mean-equinox frame
    gravity, mode   the options of the call
    """

    frame = "teme"

    def __init__(self, sets, times, minutes, position, velocity, elements, status, gravity,
                 mode):
        self.sets = sets
        self.times = times
        self.minutes = minutes
        self.position = position
        self.velocity = velocity
        self.elements = elements
        self.status = status
        self.gravity = gravity
        self.mode = mode

    def __repr__(self):
        failed = int(np.count_nonzero(self.status))
        return "<Propagation: %s states, %d with a nonzero status>" % (
            " x ".join(str(n) for n in self.status.shape) or "1", failed)

    def of_set(self, k):
        """The states of set k alone: the same arrays without the set axis."""
        return Propagation(self.sets[k], self.times, self.minutes, self.position[k],
                           self.velocity[k], self.elements[k], self.status[k], self.gravity,
                           self.mode)
