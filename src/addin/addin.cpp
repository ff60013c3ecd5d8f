// The add-in package.
