// The game's assets in the browser, put before the game's script at the link
// (pack-assets.mjs fills in the list): squadrun.data holds every file of the
// /assets folder one after another, and the page hands its bytes over as
// Module.assetBytes before the code starts. Each file becomes one of
// emscripten's in-memory files, a view of those bytes made straight in its
// folder: emscripten's own packager walked and tidied every file's path
// several times over, a good part of the start for a hundred and more files.
Module['preRun'] = [].concat(Module['preRun'] || [], function makeAssetFiles() {
  var files = @FILES@;  // [path, first byte, end]
  var bytes = Module['assetBytes'];
  if (!bytes || bytes.length !== @SIZE@) {
    throw new Error('the assets are not the size the game expects');
  }
  var folders = { '/': FS.root };
  function folder(path) {
    var node = folders[path];
    if (!node) {
      var cut = path.lastIndexOf('/');
      node = MEMFS.createNode(folder(cut > 0 ? path.slice(0, cut) : '/'), path.slice(cut + 1),
        16384 | 511, 0);
      folders[path] = node;
    }
    return node;
  }
  for (var i = 0; i < files.length; i++) {
    var path = files[i][0];
    var cut = path.lastIndexOf('/');
    var node = MEMFS.createNode(folder(path.slice(0, cut)), path.slice(cut + 1), 32768 | 511, 0);
    node.contents = bytes.subarray(files[i][1], files[i][2]);
    node.usedBytes = files[i][2] - files[i][1];
  }
  delete Module['assetBytes'];
});
