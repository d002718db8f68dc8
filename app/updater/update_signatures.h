#pragma once

#include <QByteArray>

#include "common/json.h"
#include "updater/release_descriptor.h"
#include "updater/update_build_settings.h"

namespace kelvora {

// The signed text of a JSON value, UTF-8: object members sorted by key in UTF-16 code-unit order
// at every level, arrays in their order, no white space between tokens, integers in plain decimal,
// strings escaping only the quotation mark, the reverse solidus and control characters.
QByteArray canonicalJson(const Json& value);

// The index domain prefix and the canonical index without its "signature" member; every other
// member is covered, also those the reader ignores.
QByteArray indexSigningMessage(const Json& index);
// The canonical stored form of the descriptor with the signature's "value" emptied: members the
// reader drops are not covered, defaults it fills in are.
QByteArray descriptorSigningMessage(const ReleaseDescriptor& descriptor);

// Checks the Ed25519 signature of the decoded release index against the trusted keys; StateError
// "The update index is unsigned or uses an untrusted key.", "... signature is malformed." or
// "... signature is invalid.".
void verifyIndexSignature(const Json& index, const TrustedKeyTable& keys);
// Validates the descriptor, checks that it is a ZIP update of this application, platform and
// channel, then checks its signature; StateError with the message of the first check that fails.
void verifyDescriptorSignature(const ReleaseDescriptor& descriptor, const TrustedKeyTable& keys);

} // namespace kelvora
