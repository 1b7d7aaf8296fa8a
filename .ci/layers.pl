#!/usr/bin/perl
# .ci/layers.pl: the checks of the tree that no compiler makes, each finding
# one line on standard error; the status is 1 when there is one.
#   layers  every #include "..." of a folder in the README's layer table
#           names its own folder or one its row allows
#   docs    every backticked path of a .cpp or .h file in a Markdown file
#           exists (from the top, or from the Markdown file's folder)
#   calls   every call a *_calls.cpp list names (CALL(name)) is called
#           somewhere outside the *_calls.cpp files
use strict;
use warnings;

my @tracked = split /\n/, `git ls-files`;
my %exists = map { $_ => 1 } @tracked;
my @sources = grep { /\.(cpp|h)$/ } @tracked;
my $findings = 0;
sub finding { print STDERR "lint: $_[0]\n"; $findings++; }
sub slurp { open(my $f, '<', $_[0]) or die "$_[0]: $!"; local $/; my $t = <$f>; close $f; return $t; }

# ---- layers -----------------------------------------------------------------
my %allowed;    # folder -> the folders and files it may include
my $in_layers = 0;
for (split /\n/, slurp('README.md')) {
  if (/^### Layers/) { $in_layers = 1; next; }
  last if $in_layers && /^#/;
  next unless $in_layers && /^\| `([^`]+)` \|(.*)\|\s*$/;
  my ($folder, $rest) = ($1, $2);
  $allowed{$folder} = [$rest =~ /`([^`]+)`/g];
}
finding('README.md: no layer table under "### Layers"') unless %allowed;
my @folders = sort { length($b) <=> length($a) } keys %allowed;
sub folder_of {
  my ($path) = @_;
  for (@folders) { return $_ if index($path, $_) == 0; }
  return undef;
}
for my $file (@sources) {
  my $from = folder_of($file) // next;
  my $line = 0;
  for (split /\n/, slurp($file)) {
    $line++;
    next unless /^\s*#\s*include\s+"([^"]+)"/;
    my $header = $1;
    next unless $header =~ m{/};    # a library's own header, by its include path
    my $to = folder_of($header);
    next if !defined $to || $to eq $from;
    next if grep { $_ eq $to || $_ eq $header } @{$allowed{$from}};
    finding("$file:$line: includes $header: $from may not include $to (README.md, Layers)");
  }
}

# ---- docs -------------------------------------------------------------------
for my $doc (grep { /\.md$/ } @tracked) {
  (my $dir = $doc) =~ s{[^/]*$}{};
  my $line = 0;
  for (split /\n/, slurp($doc)) {
    $line++;
    for my $path (/`([\w.\/-]+\.(?:cpp|h))`/g) {
      my $here = $dir . $path;
      1 while $here =~ s{[^/]+/\.\./}{};
      next if $exists{$path} || $exists{$here};
      finding("$doc:$line: names $path, which does not exist");
    }
  }
}

# ---- calls ------------------------------------------------------------------
my @tables = grep { /_calls\.cpp$/ } @sources;
my $elsewhere = join "\n", map { slurp($_) } grep { !/_calls\.cpp$/ } @sources;
for my $table (@tables) {
  for my $call (slurp($table) =~ /^\s*CALL\((\w+)\)/mg) {
    finding("$table: $call is listed but never called") unless $elsewhere =~ /\b\Q$call\E\s*\(/;
  }
}

exit($findings ? 1 : 0);
