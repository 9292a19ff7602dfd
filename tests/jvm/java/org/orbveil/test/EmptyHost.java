// SPDX-License-Identifier: MIT
package org.orbveil.test;

/** A host class without a single host method: every call from the game finds its method missing. */
public final class EmptyHost {
    private EmptyHost() {}
}
